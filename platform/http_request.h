// The HTTP/1.1 wire format as our server speaks it: cutting a request head
// and framing an answer. Pure functions, so every byte is testable without
// a socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One parsed request as the command handler sees it.
struct HttpRequest {
    std::string Command;      // the method as sent: "GET", "HEAD", ...
    std::string URI;          // the target as sent, query included
    std::string Document;     // the path part of the target
    std::string QueryParams;  // after the first '?', without it
    std::string Version;      // "HTTP/1.1"; empty for a bare request line
    std::vector<std::pair<std::string, std::string>> RawHeaders;

    // The first header of that name (case-insensitive); empty when absent.
    std::string header(std::string_view name) const;
};

// Offset just past the empty line that ends the head (CR LF or bare LF
// line ends), or npos while the head is incomplete.
std::size_t requestHeadEnd(std::string_view buffer);

// Cuts request line and headers. A request line without a blank is no
// request at all: nullopt, and the connection is closed unanswered.
std::optional<HttpRequest> parseRequestHead(std::string_view head);

// The body length the request announces: 0 without Content-Length,
// nullopt when the header is not a decimal number.
std::optional<std::uint64_t> announcedBodyLength(const HttpRequest &request);

// How much of an answer goes on the wire.
enum class AnswerFraming {
    Content,      // headers with Content-Length, then the body
    HeadersOnly,  // HEAD: the same headers, no body
    NoContent,    // methods we do not serve: no Content-Length, no body
};

// Status line, "Connection: close", "Content-Type: text/html",
// "Content-Length: N" (unless NoContent), "Server: Indy/10.0.76", the empty
// line and the body; every line ends with CR LF.
std::string frameAnswer(int status, std::string_view body, AnswerFraming framing);

}  // namespace platform
