// The folder separator of the platform's paths: '\\' on Windows, '/' elsewhere. Everything that
// builds or splits paths takes it from here.
#pragma once

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif
