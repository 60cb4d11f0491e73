#pragma once
// A disk that fills up while a file is written, for as long as the guard lives: no file of the
// process may grow past `bytes` (the write that would fails, as on a full disk, with EFBIG), and
// the signal such a write raises is ignored so the writer sees the error. Files already larger are
// left as they are; what is written within the limit is written.
//
//     {
//         testsupport::DiscoCheio cheio;   // the next file the run writes fails past 64 bytes
//         janela->B_VisualizaClick();
//     }
#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class DiscoCheio {
public:
    explicit DiscoCheio(rlim_t bytes = 64) {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cheio = antes_;
        cheio.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &cheio);
    }
    ~DiscoCheio() {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

private:
    rlimit antes_{};
    void (*sinal_)(int) = SIG_DFL;
};

} // namespace testsupport
