#pragma once

#include <array>
#include <string>

namespace velmora {

// The position in each list is the number a trailer stores, so the order is part of the
// file format.
inline constexpr std::array<const char*, 22> kGenreNames{
    "Action",     "Action/Adventure", "Adventure", "Adult",       "Anime",       "Cartoon",
    "Claymation", "Comedy",           "Commercial", "Documentary", "Drama",      "HomeVideo",
    "Horror",     "Infomercial",      "Interactive", "Mystery",    "MusicVideo", "Other",
    "Religion",   "SciFi",            "Thriller",  "Western",
};

inline constexpr std::array<const char*, 6> kRatingNames{"Unrated", "G", "PG", "PG-13", "R", "NC-17"};

// The genre field's text for a list index: "00%d" below 10, "0%d" below 100, else "%d".
// For -1 (no selection) that is "00-1", of which the trailer keeps "00-".
std::string formatGenreIndex(int index);

// A new tag's genre field in both programs, unless one is given: three digits, as the format wants.
inline constexpr const char* kNewTagGenre = "000";

// What the editor selects for a stored genre field: the field read as atoi does.
int genreIndexOf(const char* genreField);

}  // namespace velmora
