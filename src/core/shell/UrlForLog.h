#pragma once

#include <string>
#include <string_view>

namespace quillbern {

// An automation URL as a log line may show it: only what the program read of it, its host and
// its path's elements (quillbern://me:secret@Focus/bogus?x=1#y reads quillbern://focus/bogus?…,
// the "?…" saying that a query was there), shortened and escaped as every text from outside is
// (`escapedForLog`); "quillbern:…" where it read no host.
std::string urlForLog(std::string_view url);

}  // namespace quillbern
