// An engine program that breaks the brain protocol in the way the environment
// variable ROGUE_BRAIN names, for the host's bounds on an engine:
//   stream  answers START, then answers a board with MESSAGE lines that never end;
//   deaf    never reads: says OK and then moves on row 14, one after another;
//   escape  answers START, then answers a board with terminal control sequences.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

// Answers START with OK and every board (at its DONE) with answer().
template <class Answer>
int serve(Answer answer) {
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        if (std::strncmp(line, "START", 5) == 0) say("OK");
        if (std::strncmp(line, "DONE", 4) == 0) answer();
        if (std::strncmp(line, "END", 3) == 0) return 0;
    }
    return 0;
}

} // namespace

int main() {
    const char* mode = std::getenv("ROGUE_BRAIN");
    if (!mode) return 2;
    if (std::strcmp(mode, "stream") == 0)
        return serve([] {
            for (;;) say("MESSAGE still thinking about it");
        });
    if (std::strcmp(mode, "escape") == 0) return serve([] { say("\x1b]0;owned\x07\x1b[2J"); });
    if (std::strcmp(mode, "deaf") == 0) {
        say("OK");
        for (int x = 0;; x = (x + 1) % 15) std::printf("%d,14\n", x);
    }
    return 2;
}
