#!/usr/bin/env python3
"""The calculation routines worked out again in exact rational arithmetic, as a reference that
needs no x87.

Reads the dump of the routines' sweep (`routine_sweep SEED COUNT --dump`, natively or under Node)
on stdin and recomputes every result from the routine's arguments, step by step as
calc/UExtendedSteps.h takes them: each step's exact value is rounded once to the x87's extended
format (64-bit significand, to nearest with ties to even, its exponent range with gradual
underflow and overflow to infinity), and the routine's result is then rounded once more to float
or double. A result must have the very bits worked out here; where the reference gives a NaN, the
result need only be a NaN (ExtendedTest checks the payloads against the x87 itself).

    routine_sweep 1 20000 --dump | tests/calc/exact-reference.py [--each N] [--table FILE]

Prints how many results of each routine it checked and the first differences, and exits with 1
when any result differs, with 2 when the input is not such a dump.

Plain rather than fast: every value is a Fraction, every step's exact value is formed by
Fraction's own arithmetic, and rounding divides its numerator by its denominator. A few caches,
and the processors shared out, make it take no longer than it must.
"""

import argparse
import collections
import functools
import itertools
import multiprocessing
import re
import sys
from fractions import Fraction
from pathlib import Path
from typing import NamedTuple


# --- Formats and values ---------------------------------------------------------------------

class Format(NamedTuple):
    precision: int      # significant bits, the leading one included
    min_exponent: int   # the least normal number is 2^min_exponent
    max_exponent: int   # numbers stay below 2^(max_exponent + 1)
    exponent_bits: int  # of the stored format, for its bits (the x87's is never stored here)


X87 = Format(precision=64, min_exponent=-16382, max_exponent=16383, exponent_bits=15)
DOUBLE = Format(precision=53, min_exponent=-1022, max_exponent=1023, exponent_bits=11)
FLOAT = Format(precision=24, min_exponent=-126, max_exponent=127, exponent_bits=8)

FINITE, INFINITE, NAN = 'finite', 'infinite', 'NaN'


class Value(NamedTuple):
    kind: str                       # FINITE, INFINITE or NAN
    negative: bool = False          # the sign, of zeros and infinities too; none for a NaN
    magnitude: Fraction = Fraction(0)  # of a finite value


NOT_A_NUMBER = Value(NAN)


def signed(v):
    """A value that is not a NaN as something Python orders: a Fraction, or an infinite float.
    Both zeros give 0."""
    if v.kind == INFINITE:
        return float('-inf') if v.negative else float('inf')
    return -v.magnitude if v.negative else v.magnitude


def dyadic(m, e):
    """m * 2^e, as a Fraction."""
    return Fraction(m << e) if e >= 0 else Fraction(m, 1 << -e)


def over_power_of_two(n, d, e):
    """(n / d) / 2^e, as a numerator and a denominator."""
    return (n, d << e) if e >= 0 else (n << -e, d)


def floor_log2(n, d):
    """The exponent e with 2^e <= n / d < 2^(e + 1), for positive integers n and d."""
    e = n.bit_length() - d.bit_length()
    # Now 2^(e - 1) < n / d < 2^(e + 1).
    numerator, denominator = over_power_of_two(n, d, e)
    return e - 1 if numerator < denominator else e


def nearest_integer(numerator, denominator):
    """numerator / denominator rounded to the nearest integer, ties to the even one."""
    quotient, remainder = divmod(numerator, denominator)
    if 2 * remainder > denominator or (2 * remainder == denominator and quotient % 2 == 1):
        quotient += 1
    return quotient


def rounded(fmt, negative, magnitude):
    """±magnitude rounded to the nearest number of fmt, ties to the even significand: with fewer
    bits below the least normal number (gradual underflow, down to a zero of the same sign), and
    to infinity when the rounded magnitude reaches 2^(max_exponent + 1)."""
    n, d = magnitude.numerator, magnitude.denominator
    if n == 0:
        return Value(FINITE, negative, magnitude)
    # The weight of the last bit kept, 2^last; below the normal numbers it stays the least normal
    # number's.
    last = max(floor_log2(n, d), fmt.min_exponent) - (fmt.precision - 1)
    # magnitude / 2^last, to the nearest whole number of last bits.
    numerator, denominator = over_power_of_two(n, d, last)
    significand = nearest_integer(numerator, denominator)
    # The top bit of the result (one more where rounding carried) is worth
    # 2^(significand.bit_length() - 1 + last).
    if significand.bit_length() - 1 + last > fmt.max_exponent:
        return Value(INFINITE, negative)
    if significand * denominator == numerator:
        return Value(FINITE, negative, magnitude)  # nothing to round off
    return Value(FINITE, negative, dyadic(significand, last))


@functools.lru_cache(maxsize=1 << 16)
def decode(fmt, bits):
    """The value of a float's or a double's bits (exact in the x87's format too)."""
    fraction_bits = fmt.precision - 1
    bias = fmt.max_exponent
    negative = (bits >> (fraction_bits + fmt.exponent_bits)) & 1 == 1
    field = (bits >> fraction_bits) & ((1 << fmt.exponent_bits) - 1)
    fraction = bits & ((1 << fraction_bits) - 1)
    if field == (1 << fmt.exponent_bits) - 1:
        return Value(INFINITE, negative) if fraction == 0 else NOT_A_NUMBER
    if field == 0:
        return Value(FINITE, negative, dyadic(fraction, fmt.min_exponent - fraction_bits))
    significand = (1 << fraction_bits) | fraction
    return Value(FINITE, negative, dyadic(significand, field - bias - fraction_bits))


def encode(fmt, v):
    """The bits of a value of fmt that is not a NaN."""
    fraction_bits = fmt.precision - 1
    bias = fmt.max_exponent
    sign = (1 << (fraction_bits + fmt.exponent_bits)) if v.negative else 0
    if v.kind == INFINITE:
        return sign | ((1 << fmt.exponent_bits) - 1) << fraction_bits
    n, d = v.magnitude.numerator, v.magnitude.denominator
    if n == 0:
        return sign
    exponent = floor_log2(n, d)
    last = max(exponent, fmt.min_exponent) - fraction_bits
    significand, rest = divmod(*over_power_of_two(n, d, last))
    assert rest == 0, 'not a value of the format'
    if exponent < fmt.min_exponent:
        return sign | significand  # subnormal: no leading bit, and an exponent field of 0
    return sign | (exponent + bias) << fraction_bits | significand - (1 << fraction_bits)


# --- The extended steps ---------------------------------------------------------------------

def extended(q, negative_zero=False):
    """An exact result rounded to the x87's format; negative_zero gives the sign of a zero."""
    return rounded(X87, q < 0 or (q == 0 and negative_zero), abs(q))


@functools.lru_cache(maxsize=None)
def whole(n):
    return extended(Fraction(n))


def add(a, b):
    if a.kind == NAN or b.kind == NAN:
        return NOT_A_NUMBER
    if a.kind == INFINITE and b.kind == INFINITE:
        return a if a.negative == b.negative else NOT_A_NUMBER  # inf - inf
    if a.kind == INFINITE:
        return a
    if b.kind == INFINITE:
        return b
    # An exact zero is -0 only from -0 + -0; x - x is +0 when rounding to nearest.
    return extended(signed(a) + signed(b), negative_zero=a.negative and b.negative)


def negate(a):
    return Value(a.kind, not a.negative, a.magnitude)


def subtract(a, b):
    return add(a, negate(b))


def multiply(a, b):
    if a.kind == NAN or b.kind == NAN:
        return NOT_A_NUMBER
    negative = a.negative != b.negative
    if a.kind == INFINITE or b.kind == INFINITE:
        if (a.kind == FINITE and a.magnitude == 0) or (b.kind == FINITE and b.magnitude == 0):
            return NOT_A_NUMBER  # 0 * inf
        return Value(INFINITE, negative)
    return rounded(X87, negative, a.magnitude * b.magnitude)


def divide(a, b):
    if a.kind == NAN or b.kind == NAN:
        return NOT_A_NUMBER
    negative = a.negative != b.negative
    if a.kind == INFINITE:
        return NOT_A_NUMBER if b.kind == INFINITE else Value(INFINITE, negative)
    if b.kind == INFINITE:
        return Value(FINITE, negative, Fraction(0))
    if b.magnitude == 0:
        return NOT_A_NUMBER if a.magnitude == 0 else Value(INFINITE, negative)
    return rounded(X87, negative, a.magnitude / b.magnitude)


def round_to_whole(a):
    """Nearest whole number, ties to even; a zero keeps its sign, and so does a value that rounds
    to zero."""
    if a.kind != FINITE:
        return a
    n = nearest_integer(a.magnitude.numerator, a.magnitude.denominator)
    return rounded(X87, a.negative, Fraction(n))  # exact: it has no more bits than a


def at_least(a, b):
    """a >= b, false when either is a NaN."""
    return a.kind != NAN and b.kind != NAN and signed(a) >= signed(b)


def less(a, b):
    """a < b, false when either is a NaN."""
    return a.kind != NAN and b.kind != NAN and signed(a) < signed(b)


def narrowed(fmt, a):
    """A step's value rounded to float or double: the second rounding of the result."""
    if a.kind != FINITE:
        return a
    return rounded(fmt, a.negative, a.magnitude)


# --- The routines ---------------------------------------------------------------------------

def dilution_water(strength, volume, target):
    p = multiply(strength, volume)
    q = divide(p, target)
    r = subtract(q, volume)
    return {'Water': narrowed(FLOAT, r)}


def mix_two(volume1, volume2, strength1, strength2):
    a = multiply(volume1, strength1)
    b = multiply(volume2, strength2)
    s = add(a, b)
    v = add(volume1, volume2)
    return {'Alcohol': narrowed(FLOAT, divide(s, v)), 'Volume': narrowed(FLOAT, v)}


def band_index(value, first_limit, step, band_count):
    """How many of the band limits first_limit, first_limit + step, ... are at or below the value,
    at most band_count - 1: 0 for a NaN."""
    index, limit = 0, first_limit
    while index < band_count - 1 and at_least(value, whole(limit)):
        index += 1
        limit += step
    return index


def alcoholmeter_correction(strength, temperature):
    return correction_of_whole(round_to_whole(strength), round_to_whole(temperature))


# The readings and temperatures round to few whole numbers: each pair is worked out once.
@functools.lru_cache(maxsize=1 << 12)
def correction_of_whole(a, t):
    table = CORRECTION_TABLE
    row = band_index(t, 15, 5, len(table))
    column = band_index(a, 35, 10, len(table[0]))
    e = table[row][column]
    reading = narrowed(FLOAT, a)  # through a float, and back exactly
    if less(t, whole(20)):
        return {'Koef': e, 'Corrected': narrowed(FLOAT, add(reading, e))}
    return {'Koef': negate(e), 'Corrected': narrowed(FLOAT, subtract(reading, e))}


def round_to_hundredths(x):
    hundredths = round_to_whole(multiply(x, whole(100)))
    return narrowed(DOUBLE, divide(hundredths, whole(100)))


def round_to_hundredths_of(x):
    # The dump names the value rounded: the correction's Koef or Corrected, or X of the routine's
    # own sweep.
    return dict.fromkeys(('Koef', 'Corrected', 'X'), round_to_hundredths(x))


def solute_mass(water, percent):
    product = multiply(water, percent)
    difference = subtract(whole(100), percent)
    return {'Mass': narrowed(DOUBLE, divide(product, difference))}


def correction_table(source):
    """The table's float literals from calc/URakiaMain.cpp, each rounded to float as the compiler
    rounds it: its single source, so that a value changed there is checked here too."""
    text = Path(source).read_text(encoding='utf-8')
    body = re.search(r'CorrectionTable\[\w+\]\[\w+\]\s*=\s*\{(.*?)\};', text, re.S)
    if not body:
        sys.exit(f'exact-reference: no CorrectionTable in {source}')
    rows = [[literal.strip() for literal in row.split(',') if literal.strip()]
            for row in re.findall(r'\{([^{}]*)\}', body.group(1))]
    if len(rows) != 7 or any(len(row) != 8 for row in rows) or \
            not all(re.fullmatch(r'-?\d+\.\d+f', literal) for row in rows for literal in row):
        sys.exit(f'exact-reference: CorrectionTable in {source} is not 7 rows of 8 float literals')
    return [[rounded(FLOAT, literal.startswith('-'), abs(Fraction(literal[:-1])))
             for literal in row] for row in rows]


class Routine(NamedTuple):
    arguments: tuple  # the format of each argument
    result: Format
    compute: object   # arguments -> {output's name in the dump: value}


def hex_digits(fmt):
    """How many hex digits the dump gives a value of fmt."""
    return (fmt.precision + fmt.exponent_bits) // 4


ROUTINES = {
    'DilutionWater': Routine((FLOAT,) * 3, FLOAT, dilution_water),
    'MixTwo': Routine((FLOAT,) * 4, FLOAT, mix_two),
    'AlcoholmeterCorrection': Routine((FLOAT,) * 2, FLOAT, alcoholmeter_correction),
    'RoundToHundredths': Routine((FLOAT,), DOUBLE, round_to_hundredths_of),
    'SoluteMass': Routine((DOUBLE,) * 2, DOUBLE, solute_mass),
}


# --- The dump -------------------------------------------------------------------------------

class NotADump(Exception):
    pass


CORRECTION_TABLE = []  # given to each process by start()


def start(table):
    CORRECTION_TABLE[:] = table


# MixTwo and the correction give two results of one call, on two lines, and the correction's
# results, rounded to hundredths, repeat: each worked out once.
@functools.lru_cache(maxsize=1 << 16)
def expected_bits(name, argument_bits):
    """{output: the bits of its result}, where None stands for any NaN."""
    routine = ROUTINES[name]
    arguments = [decode(fmt, bits) for fmt, bits in zip(routine.arguments, argument_bits)]
    return {output: None if value.kind == NAN else encode(routine.result, value)
            for output, value in routine.compute(*arguments).items()}


@functools.cache
def digits_of(name):
    """How many hex digits the dump gives each argument of the routine and its result."""
    routine = ROUTINES[name]
    return [hex_digits(fmt) for fmt in routine.arguments + (routine.result,)]


def is_nan(fmt, bits):
    return decode(fmt, bits).kind == NAN


def check(numbered_lines):
    """Checks lines of the dump: their results by tally ("MixTwo sweep") and the differences."""
    checked = collections.Counter()
    differences = []
    for number, line in numbered_lines:
        if not line.strip() or line.startswith('#'):
            continue  # a note in a file of cases written by hand
        try:
            name, tally, _case, output, *argument_hex, equals, result_hex = line.split()
            routine = ROUTINES[name]
            if equals != '=' or [len(h) for h in argument_hex + [result_hex]] != digits_of(name):
                raise ValueError
            argument_bits = tuple(int(h, 16) for h in argument_hex)
            result_bits = int(result_hex, 16)
            expected = expected_bits(name, argument_bits)[output]
        except (ValueError, KeyError):
            raise NotADump(f'line {number} is not a result of the dump: {line.rstrip()}') from None
        checked[name, tally] += 1
        # Where the reference gives a NaN, any NaN will do: payloads are not looked at here.
        if expected is None and not is_nan(routine.result, result_bits):
            differences.append(f'{line.rstrip()}, the exact reference gives a NaN')
        elif expected is not None and result_bits != expected:
            differences.append(f'{line.rstrip()}, the exact reference gives '
                               f'{expected:0{len(result_hex)}x}')
    return checked, differences


def first_of_each_output(numbered_lines, limit):
    """The lines of the first `limit` results of each output of each tally (a rounding to
    hundredths of the correction's Koef, of its Corrected, of a value of its own), the rest
    passed over unchecked."""
    taken = collections.Counter()
    for number, line in numbered_lines:
        words = line.split(maxsplit=4)
        output = (*words[:2], *words[3:4])
        if taken[output] < limit:
            taken[output] += 1
            yield number, line


def chunks(lines, size, limit=None):
    numbered = enumerate(lines, 1)
    if limit is not None:
        numbered = first_of_each_output(numbered, limit)
    while chunk := list(itertools.islice(numbered, size)):
        yield chunk


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--table', default=Path(__file__).resolve().parents[2] / 'calc' /
                        'URakiaMain.cpp', help='the source holding the correction table')
    parser.add_argument('--each', type=int, metavar='N',
                        help='check only the first N results of each output of each routine and '
                             'set of inputs')
    options = parser.parse_args()
    table = correction_table(options.table)

    # A few million lines take a while: they are shared out among the processors, in chunks
    # whose results come back in the dump's order.
    checked = collections.Counter()
    differences = []
    with multiprocessing.Pool(initializer=start, initargs=(table,)) as pool:
        try:
            for chunk_checked, chunk_differences in pool.imap(check, chunks(sys.stdin, 20000, options.each)):
                checked.update(chunk_checked)
                differences += chunk_differences
        except NotADump as error:
            print(f'exact-reference: {error}', file=sys.stderr)
            return 2

    for (name, tally), count in checked.items():
        print(f'{name + " " + tally:34} {count:8} results')
    for difference in differences[:10]:
        print(f'  {difference}')
    total = sum(checked.values())
    print(f'exact-rational reference: {total} results, {len(differences)} differences')
    if total == 0:
        print('exact-reference: no results read', file=sys.stderr)
        return 2
    return 1 if differences else 0


if __name__ == '__main__':
    sys.exit(main())
