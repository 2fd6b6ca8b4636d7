// What the runner says on standard error, each line under the runner's
// name: its messages, the seeds it draws from, what a resumed summary holds,
// and what Qt says while it draws a chart. Only this writes that name.
#pragma once

#include <cstdio>
#include <string>

namespace sim {

class Melder {
public:
    explicit Melder(std::FILE* ziel) : ziel_(ziel) {}
    void operator()(const std::string& text) const {
        std::fprintf(ziel_, "dazodizi-sim: %s\n", text.c_str());
    }

private:
    std::FILE* ziel_;
};

} // namespace sim
