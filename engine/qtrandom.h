#ifndef QTRANDOM_H
#define QTRANDOM_H

// The program's one pseudo-random generator: the linear congruential
// sequence of the Windows C runtime, 0 to 32767 per draw. Every remainder the
// bursts and sparks take relies on that range, and the same seed gives the
// same fireworks on every platform.
class QtRandom
{
public:
    static void seed(unsigned int _uiSeed);
    static int draw();

private:
    static unsigned int s_uiState;
};

#endif // QTRANDOM_H
