/*
 * Performs blocking HTTP GETs through libcurl's multi interface, so the read time-out can run from
 * the moment the connection stands. Get cuts the URL, settles host and port, and lazily builds a
 * Session that keeps the curl handles across requests. configure sets options and callbacks, run
 * drives the transfer while the callbacks fill body, status line and connect time, and Get turns
 * the outcome into the body or an EIdException.
 */
#include "http_client.h"

#include "errno_text.h"

#include <curl/curl.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> redirectFrom{0};
std::atomic<int> redirectTo{0};

[[noreturn]] void throwSocketError(int number, const std::string &description)
{
    throw EIdException(QStringLiteral("Socket Error # %1\n%2").arg(number).arg(QString::fromStdString(description)));
}

struct Target {
    QString host;  // empty: keep the previous host
    int port = 80;
    QString path = QStringLiteral("/");
};

// The scheme is dropped unchecked: "h:8080/x" gives host "h", port 8080, path "/x"; "/x" gives an
// empty host, port 80, path "/x".
Target cutUrl(const QString &url)
{
    Target target;
    QString rest = url;
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        rest = rest.mid(scheme + 3);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        target.path = rest.mid(slash);
        rest.truncate(slash);
    }
    qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    // For "[::1]" the last colon (3) comes before ']' (4), so there is no port; in "[::1]:81" it
    // comes after it (5), so the port is 81.
    if (rest.startsWith(QLatin1Char('[')) && colon < rest.indexOf(QLatin1Char(']')))
        colon = -1;  // an IPv6 literal without a port
    if (colon >= 0) {
        bool number = false;
        const int port = rest.mid(colon + 1).toInt(&number);
        // An empty, non-numeric or out-of-range port, as in "h:" or "h:0", raises instead of
        // falling back to 80.
        if (!number || port <= 0 || port > 65535)
            throw EIdException(QStringLiteral("Invalid port: %1").arg(rest.mid(colon + 1)));
        target.port = port;
        rest.truncate(colon);
    }
    target.host = rest;
    return target;
}

}  // namespace

struct TIdHTTP::Session {
    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    curl_slist *headers = nullptr;

    // Filled by libcurl's callbacks during one request.
    std::string body;
    std::string statusLine;
    bool tooLarge = false;
    std::optional<Clock::time_point> connectedAt;

    Session()
    {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        easy = curl_easy_init();
        headers = curl_slist_append(nullptr, "Accept: text/html, */*");
        if (!multi || !easy || !headers)
            throw EIdException(QStringLiteral("Out of memory"));
    }
    ~Session()
    {
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);  // closes every cached connection
        curl_slist_free_all(headers);
    }

    // Returning less than size makes libcurl end the transfer with a write error; tooLarge tells
    // Get why. A body of exactly MaxBodyBytes passes, one byte more trips it.
    static std::size_t onBody(char *data, std::size_t, std::size_t size, void *self)
    {
        auto *session = static_cast<Session *>(self);
        if (session->body.size() + size > MaxBodyBytes) {
            session->tooLarge = true;
            return 0;  // libcurl ends the transfer
        }
        session->body.append(data, size);
        return size;
    }
    // Each line starting with "HTTP/" replaces statusLine with CR LF stripped, so the final
    // answer's line outlasts any interim one.
    static std::size_t onHeader(char *data, std::size_t, std::size_t size, void *self)
    {
        auto *session = static_cast<Session *>(self);
        std::string_view line(data, size);
        if (line.starts_with("HTTP/")) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.remove_suffix(1);
            session->statusLine = std::string(line);
        }
        return size;
    }
    // libcurl calls this once the connection is established or reused, before the request goes
    // out; the time starts run's read time-out.
    static int onConnected(void *self, char *, char *, int, int)
    {
        static_cast<Session *>(self)->connectedAt = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    // All options are set anew before each request. The empty proxy overrides proxy environment
    // variables, the empty cookie file turns on the cookie engine without reading a file, and
    // MAXFILESIZE refuses a too-large announced length up front.
    void configure(const std::string &url, std::chrono::milliseconds connectTimeout)
    {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
        curl_easy_setopt(easy, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MaxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Session::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Session::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Session::onConnected);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    }

    // Runs the transfer; false when the answer did not arrive whole within
    // readTimeout of the connection standing.
    bool run(std::chrono::milliseconds readTimeout, CURLcode &result)
    {
        body = std::string();
        statusLine.clear();
        tooLarge = false;
        connectedAt.reset();
        curl_multi_add_handle(multi, easy);
        bool inTime = true;
        result = CURLE_OK;
        // Each round lets libcurl work, then polls at most 100 ms. Once connected, the wait
        // shrinks to what is left: with readTimeout 5000 and 4950 ms gone it waits 50 ms; at 5000
        // ms it stops with inTime false.
        for (;;) {
            int running = 0;
            curl_multi_perform(multi, &running);
            if (running == 0)
                break;
            auto wait = std::chrono::milliseconds(100);
            if (connectedAt) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(*connectedAt + readTimeout - Clock::now());
                if (left.count() <= 0) {
                    inTime = false;
                    break;
                }
                wait = std::min(wait, left);
            }
            curl_multi_poll(multi, nullptr, 0, int(wait.count()), nullptr);
        }
        int queued = 0;
        // Only a DONE message for this easy handle sets result; after a time-out break none has
        // come and result stays CURLE_OK.
        while (CURLMsg *message = curl_multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                result = message->data.result;
        curl_multi_remove_handle(multi, easy);
        return inTime;
    }
};

TIdHTTP::TIdHTTP() = default;
TIdHTTP::~TIdHTTP() = default;

void TIdHTTP::redirectPortForTests(int from, int to)
{
    redirectFrom.store(from);
    redirectTo.store(to);
}

QString TIdHTTP::Get(const QString &url)
{
    Target target = cutUrl(url);
    // A URL without a host reuses the previous one; while no request has named a host it stays
    // empty and raises below.
    if (target.host.isEmpty())
        target.host = lastHost_;
    lastHost_ = target.host;
    if (target.port == redirectFrom.load() && redirectTo.load() != 0)
        target.port = redirectTo.load();
    if (target.host.isEmpty())
        throwSocketError(HostNotFoundError, "Host not found.");

    if (!session_)
        session_ = std::make_unique<Session>();
    Session &session = *session_;
    const std::string address =
        QStringLiteral("http://%1:%2%3").arg(target.host).arg(target.port).arg(target.path).toStdString();
    session.configure(address, ConnectTimeout);
    CURLcode result = CURLE_OK;
    // A late answer drops the Session and with it the half-read connection; the next Get builds a
    // fresh one.
    if (!session.run(ReadTimeout, result)) {
        Disconnect();
        throw EIdException(QStringLiteral("Read timed out."));
    }
    // Checked before result, since the abort in onBody surfaces as a write error the switch would
    // otherwise report.
    if (session.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        session.body = std::string();
        throw EIdException(QStringLiteral("Response too large."));
    }

    long osError = 0;
    curl_easy_getinfo(session.easy, CURLINFO_OS_ERRNO, &osError);
    switch (result) {
    case CURLE_OK:
        break;
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
        throwSocketError(HostNotFoundError, "Host not found.");
    case CURLE_OPERATION_TIMEDOUT:
        throwSocketError(ETIMEDOUT, errnoText(ETIMEDOUT));
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: {
        // Without an OS number, a failed connect reads as ECONNREFUSED and a failed send or
        // receive as ECONNRESET.
        const int number = osError != 0 ? int(osError) : (result == CURLE_COULDNT_CONNECT ? ECONNREFUSED : ECONNRESET);
        throwSocketError(number, errnoText(number));
    }
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        throw EIdException(QStringLiteral("Connection Closed Gracefully."));
    default:
        throw EIdException(QString::fromUtf8(curl_easy_strerror(result)));
    }

    long status = 0;
    curl_easy_getinfo(session.easy, CURLINFO_RESPONSE_CODE, &status);
    // Any status outside 200..299 raises with the raw status line, such as "HTTP/1.1 404 Not
    // Found".
    if (status < 200 || status > 299)
        throw EIdException(QString::fromLatin1(session.statusLine.c_str()));
    return QString::fromLatin1(session.body.data(), qsizetype(session.body.size()));
}

// Destroys the curl handles; Get builds a new Session on its next call.
void TIdHTTP::Disconnect() { session_.reset(); }

}  // namespace platform
