#pragma once
// The speed and pitch steps of voices of the older speech interface: a grid between two
// bounds, with a step below the default and one above it.

#include <QString>

namespace sapi4steps {

struct Range {
    int minimum = 0, maximum = 0, defaultValue = 0;
};

// The grid value after `value` in `direction` (+1 or -1), clamped to the range. With
// `fiveEachSide` the grid has five steps each side of the default, between half and twice it
// (within the range); otherwise thirty steps across the range. A step that would be 0 is 1.
// Raises ESpeechAPIException "Maximum increment exceeded" / "Minimum increment exceeded" at a
// bound, and "Invalid IncrementValue" for another direction.
int Step(int value, const Range &range, int direction, bool fiveEachSide);

// The version in a "Natural Voices" product name: its digits and dots in order, up to the
// first blank after at least one of them ("AT&T Natural Voices 1.4 US English" gives "1.4").
QString NaturalVoicesVersion(const QString &product);

} // namespace sapi4steps
