// Process entry; minimal until the shell is built.
int main() { return 0; }
