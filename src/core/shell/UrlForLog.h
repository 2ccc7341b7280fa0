#pragma once

#include <string>
#include <string_view>

namespace quillbern {

// A host, a path element or a dock's name, read from an automation URL, as a log line may
// show it: whole where it is plain (ASCII letters, digits, "-", ".", "_" and "~"), else "…".
// So nothing that could spell user information gets there, however it was escaped: no ":"
// or "@", no "%" of an escape escaped again, no look-alike of them.
std::string urlPieceForLog(std::string_view piece);

// An automation URL as a log line may show it: only what the program read of it, its host
// and its path's elements, each as urlPieceForLog shows it (quillbern://me:secret@Focus/bo%3Agus?x=1#y
// reads quillbern://focus/…?…, the "?…" saying that a query was there), shortened as every
// text from outside is; "quillbern:…" where it read no host.
std::string urlForLog(std::string_view url);

}  // namespace quillbern
