#include <cstdio>

int main() {
    std::puts("dazodizi: the population model is built; the window is not there yet.");
    return 0;
}
