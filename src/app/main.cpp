#include <cstdio>

int main() {
    std::puts("bathhouse");
    return 0;
}
