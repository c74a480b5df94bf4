// Mesa's driver unloaded at exit leaves LeakSanitizer stacks it cannot symbolise
// and reports them as leaks; the GL tests keep every library loaded instead.
extern "C" int dlclose(void*) { return 0; }
