// A program with nothing but a run path, for the run path check's own tests.
int main() { return 0; }
