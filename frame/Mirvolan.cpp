// The program's main block.
int main() { return 0; }
