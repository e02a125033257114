// A C++ program linked as MinGW links by default, without -static: it needs
// the GCC runtime DLLs, so wine-run must name them when they are missing.
#include <iostream>
#include <string>

int main() {
    const std::string said = "runtime_user: ran";
    std::cout << said << '\n';
}
