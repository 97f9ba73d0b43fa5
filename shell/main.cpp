#include "shell/program.h"

int main(int argc, char** argv) {
    return morvessa::shell::run({argv + 1, argv + argc});
}
