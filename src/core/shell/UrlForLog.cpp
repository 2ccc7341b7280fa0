#include "core/shell/UrlForLog.h"

#include "core/foundation/Log.h"

namespace quillbern {

std::string urlForLog(std::string_view url) {
    const std::size_t cut = url.find_first_of("?#");
    std::string kept(url.substr(0, cut));
    // The user information of an authority ("scheme://user:secret@host") ends at its last "@";
    // the reader learns that it was there, not what it held.
    if (const std::size_t colon = kept.find(':');
        colon != std::string::npos && std::string_view(kept).substr(colon + 1).starts_with("//")) {
        const std::size_t start = colon + 3;
        const std::size_t at = kept.rfind('@', kept.find('/', start));
        if (at != std::string::npos && at >= start) kept.replace(start, at - start, "\u2026");
    }
    std::string shown = escapedForLog(kept);
    // The reader learns that a query was there, not what it held.
    if (cut != std::string_view::npos && url[cut] == '?') shown += "?\u2026";
    return shown;
}

}  // namespace quillbern
