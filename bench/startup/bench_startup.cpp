// Start-up time of kavora's windows, from launch to the main window shown:
// with no catalogue, with 1000 catalogue files of 100 lines, and a bare Qt
// window started the same way. Medians of several runs.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

long long nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from start to the probe's report, median of `runs`.
double medianStartMs(const QString &probe, const QStringList &arguments, const QString &folder, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        const long long started = nowNs();
        process.start(probe, arguments);
        process.waitForFinished(30000);
        const long long shown = process.readAllStandardOutput().trimmed().toLongLong();
        if (shown > started)
            times.push_back(static_cast<double>(shown - started) / 1e6);
    }
    if (times.empty())
        return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void writeCatalogue(const QString &folder, int files, int lines)
{
    QDir(folder).mkpath(QStringLiteral("Transponders"));
    for (int f = 0; f < files; ++f) {
        QFile file(QStringLiteral("%1/Transponders/%2.ini").arg(folder).arg(f, 4, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        QByteArray bytes = "[SATTYPE]\r\n1=0192\r\n2=Satellite " + QByteArray::number(f) + "\r\n[DVB]\r\n0=" +
                           QByteArray::number(lines) + "\r\n";
        for (int l = 1; l <= lines; ++l)
            bytes += QByteArray::number(l) + "=" + QByteArray::number(10700 + l * 19) + ",H,27500,34,DVB-S\r\n";
        file.write(bytes);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe");
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir empty, full;
    writeCatalogue(full.path(), 1000, 100);

    const double bare = medianStartMs(probe, {QStringLiteral("bare")}, empty.path(), runs);
    const double none = medianStartMs(probe, {}, empty.path(), runs);
    const double thousand = medianStartMs(probe, {}, full.path(), runs);
    std::printf("start-up to main window shown, median of %d runs (offscreen)\n", runs);
    std::printf("  bare Qt window:                 %8.1f ms\n", bare);
    std::printf("  kavora, no catalogue:           %8.1f ms\n", none);
    std::printf("  kavora, 1000 files x 100 lines: %8.1f ms\n", thousand);
    std::printf("  catalogue adds:                 %8.1f ms (goal: under 100 ms)\n", thousand - none);
    return 0;
}
