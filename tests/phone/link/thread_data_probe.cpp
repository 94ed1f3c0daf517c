// A library with thread-local data and nothing else, loaded by the serial tests after their
// connections.
thread_local int g_calls = 0;

extern "C" __declspec(dllexport) int ThreadDataProbe() { return ++g_calls; }
