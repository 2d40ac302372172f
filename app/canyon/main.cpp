#include <iostream>

int main() {
    std::cout << "Canyon Strike: no scenes are built yet.\n";
    return 0;
}
