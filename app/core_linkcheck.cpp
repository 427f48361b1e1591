// The program that links the whole core with Qt Core alone (see
// app/CMakeLists.txt); it is built, never run.
int main() { return 0; }
