// A library that loads but does not export the entry function.
extern "C" int draviks_something_else() { return 0; }
