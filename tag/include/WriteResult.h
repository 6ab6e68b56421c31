#pragma once

namespace velmora {

// What a change to a file's trailer came to. NotTagged: there was no trailer to remove.
// TooShort: the file ends with the magic but is shorter than a trailer. Failed: errno says why.
enum class WriteResult { Done, NotTagged, TooShort, Failed };

}  // namespace velmora
