#pragma once

#include <string>
#include <string_view>

namespace quillbern {

// An automation URL as a log line may show it: its query, which may carry what the user
// typed, replaced by "?…" (quillbern://overview/toggle?x=1 reads quillbern://overview/toggle?…),
// its user information by "…" (quillbern://me:secret@focus/on reads quillbern://…@focus/on),
// its fragment left out, and the rest shortened and escaped as every text from outside is
// (`escapedForLog`).
std::string urlForLog(std::string_view url);

}  // namespace quillbern
