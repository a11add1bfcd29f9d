// The main of the palvo_layer_link_* programs: they exist to be linked, never run.
int main() { return 0; }
