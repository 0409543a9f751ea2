#pragma once

// Checks of what callers promise ("an index outside the board is a caller
// error"). The validation build (-DQUILLMERE_VALIDATE=ON, the sanitizer pass
// in CI) stops at the first broken promise with its file and line; other
// builds do not evaluate the condition at all, so the code after a check
// must still give a safe answer of its own.
//
//     QUILLMERE_ASSERT(index >= 0 && index < CellCount());
//
// QUILLMERE_VALIDATING is true in the validation build, for checks too costly
// for a cheap assert (a whole-board self-check after every move):
//
//     if constexpr (QUILLMERE_VALIDATING) CheckInvariants();

namespace quillmere::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);
}  // namespace quillmere::detail

#if defined(QUILLMERE_VALIDATE)
#define QUILLMERE_VALIDATING true
#define QUILLMERE_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::quillmere::detail::AssertFailed(#condition, __FILE__, __LINE__))
#else
#define QUILLMERE_VALIDATING false
#define QUILLMERE_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
