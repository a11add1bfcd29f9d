// Linked into every program of the sanitizer builds.
//
// GCC 12's runtime intercepts __tls_get_addr and takes a dynamic TLS block that happens
// to start 16 bytes into a page for an old glibc layout, reading the two words before it
// as a range to scan. Mesa's driver, loaded with dlopen, allocates such blocks; when one
// lands there, the leak checker's tracer scans garbage at exit and dies with "Tracer
// caught signal 11" after every test has passed. Without the interceptor the checker
// still scans static TLS, stacks and the heap.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
