// The cost of decoding single photo files, whatever their bytes: for each file named, the CPU
// time and the peak resident memory of a whole decode and of the board's sampled decode into a
// cell, each in a child process of its own so that one file's peak does not hide another's.
// Usage: decoder_limits_bench FILE...
#include "board/imagecodecs.h"
#include "board/photosampling.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vizaro;

namespace {

struct Cost {
    double cpuSeconds = 0;
    double peakMegabytes = 0;
    bool accepted = false;
};

// Runs `decode` in a child process and reads its CPU time and peak memory.
template <typename Decode> Cost measure(Decode decode) {
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const char accepted = decode() ? 1 : 0;
        [[maybe_unused]] const ssize_t n = write(channel[1], &accepted, 1);
        _exit(0);
    }
    close(channel[1]);
    char accepted = 0;
    [[maybe_unused]] const ssize_t n = read(channel[0], &accepted, 1);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Cost cost;
    cost.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    cost.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    cost.accepted = accepted != 0;
    return cost;
}

void print(const char* what, const Cost& cost) {
    std::printf("  %-8s %-8s %6.2f s CPU  %7.1f MB peak\n", what,
                cost.accepted ? "decoded" : "refused", cost.cpuSeconds, cost.peakMegabytes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: decoder_limits_bench FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        std::printf("%s\n", argv[i]);
        print("whole", measure([&] { return decodePhotoFile(path).ok(); }));
        print("board", measure([&] { return fitPhotoFile(path, {183, 193}, Qt::white).ok(); }));
    }
    return 0;
}
