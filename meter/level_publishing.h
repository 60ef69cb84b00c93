// Publishing the reading: the monitoring tick writes the level document,
// the HTTP server's connection threads answer requests with it. They share
// only the file level.html of the current directory, which is replaced in
// one step, so a reader gets the previous or the new document, never a mix.
#pragma once

#include "platform/http_server.h"

#include <cstdint>

namespace meter {

// Makes the document for q and l the whole content of level.html; raises
// platform::EInOutError when it cannot be written (the old file stays).
void writeLevelDocument(std::int32_t q, std::int32_t l);

// The body of IdHTTPServer1CommandGet: the bytes of level.html, whatever
// the request. Raises "Cannot open file "<full path>". <reason>" when the
// file cannot be opened, which the server answers with status 500.
void answerLevelRequest(const platform::HttpRequest &request, platform::HttpResponseInfo &response);

}  // namespace meter
