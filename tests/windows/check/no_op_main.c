/* A program that is only ever read for its resources, never run. */
int main(void) { return 0; }
