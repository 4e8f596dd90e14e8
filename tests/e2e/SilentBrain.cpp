// An engine program that reads the manager's lines and never answers, for the host's
// message about an engine that does not answer in time.
#include <cstdio>

int main() {
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {}
    return 0;
}
