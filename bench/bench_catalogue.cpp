// Start-up cost of the catalogue: 1000 files of 100 lines written to a
// temporary folder, listed, then each read and searched for its name, as
// the main window does at creation, and for its values, as a satellite
// choice does.
#include "meter/catalogue.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;


int main()
{
    const fs::path dir = fs::temp_directory_path() / ("bench_catalogue_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string file = "[UPDATE]\r\n0=Mar 24, 2018\r\n2=http://example.org\r\n[SATTYPE]\r\n1=0192\r\n2=Bench Sat\r\n[DVB]\r\n0=93\r\n";
    for (int i = 1; i <= 92; ++i)
        file += std::to_string(i) + "=" + std::to_string(10700 + i * 19) + ",H,27500,34,DVB-S\r\n";
    for (int n = 0; n < 1000; ++n)
        std::ofstream(dir / (std::to_string(n) + ".ini"), std::ios::binary) << file;

    using Clock = std::chrono::steady_clock;
    std::size_t names = 0, values = 0;
    const auto start = Clock::now();
    const std::string folder = dir.string() + '/';
    for (const std::string &name : zorv::listCatalogue(folder)) {
        names += zorv::ReadSatelliteName(folder + name).size();
        values += zorv::readTransponderValues(folder + name).values.size();
    }
    const auto end = Clock::now();
    fs::remove_all(dir);

    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("1000 files of 100 lines, listed, name and values read: %.1f ms (goal < 100 ms)\n",
                ms(end - start));
    std::printf("(checksum %zu %zu)\n", names, values);
    return 0;
}
