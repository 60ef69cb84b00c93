// Serves level.html of the current directory on the given port with the
// meter's HTTP server until SIGINT or SIGTERM. Writes a document first.
#include "meter/level_publishing.h"
#include "platform/errors.h"
#include "platform/http_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 8080;
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Blocked before the workers start, so only sigwait below sees them.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        meter::writeLevelDocument(57, 80);
        platform::TIdHTTPServer server;
        server.setDefaultPort(port);
        server.OnCommandGet = meter::answerLevelRequest;
        server.setActive(true);
        std::printf("listening on %d\n", server.BoundPort());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
        server.setActive(false);
    } catch (const platform::PlatformError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
