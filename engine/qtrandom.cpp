/*
 * Each draw steps one shared 32-bit state and returns its bits 16 to 30, 0 to 32767.
 */
#include "qtrandom.h"

#include <cstdint>

static_assert(sizeof(unsigned int) == sizeof(std::uint32_t), "the sequence wraps at 32 bits");

unsigned int QtRandom::s_uiState = 1;

void QtRandom::seed(unsigned int _uiSeed)
{
    s_uiState = _uiSeed;
}

int QtRandom::draw()
{
    s_uiState = s_uiState * 214013u + 2531011u;
    return int((s_uiState >> 16) & 0x7fff);
}
