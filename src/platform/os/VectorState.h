#pragma once
// A new thread starts with the vector-register state of the thread that made it. When that
// thread had left the upper halves of the AVX registers in use (code that skips vzeroupper,
// such as compiled regular expressions), every SSE instruction of the new one pays a penalty:
// a speech engine's maths ran a fifth slower. Threads that do such work clear it first.

namespace os {

inline void ClearUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper" ::: "memory");
#endif
}

} // namespace os
