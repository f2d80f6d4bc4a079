#!/usr/bin/env python3
"""Rewrites 16-bit PCM WAV files as IMA ADPCM WAV files (a quarter of the
bytes), which SDL's WAV reader decodes as it loads them. The page's sounds
travel this way; the desktop keeps its PCM files.
Usage: ima_adpcm.py FILE.wav...   (each file is replaced in place)"""
import struct
import sys
import wave

STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88,
         97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724,
         796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026,
         4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
         20350, 22385, 24623, 27086, 29794, 32767]
INDEX_MOVE = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK_BYTES = 1024  # per channel; 2041 samples a block


def encode_sample(sample, state):
    predictor, index = state
    step = STEPS[index]
    diff = sample - predictor
    code = 0
    if diff < 0:
        code = 8
        diff = -diff
    delta = step >> 3
    if diff >= step:
        code |= 4
        diff -= step
        delta += step
    step >>= 1
    if diff >= step:
        code |= 2
        diff -= step
        delta += step
    step >>= 1
    if diff >= step:
        code |= 1
        delta += step
    predictor = predictor - delta if code & 8 else predictor + delta
    predictor = max(-32768, min(32767, predictor))
    index = max(0, min(88, index + INDEX_MOVE[code & 7]))
    state[0], state[1] = predictor, index
    return code


def encode_mono(samples):
    per_block = (BLOCK_BYTES - 4) * 2 + 1
    out = bytearray()
    index = 0
    # SDL's reader drops a short last block: the last one is filled out with
    # silence, which the fact chunk's count cuts off again.
    samples = samples + [0] * (-len(samples) % per_block)
    for start in range(0, len(samples), per_block):
        block = samples[start:start + per_block]
        # The block's first sample is stored whole; the rest follow as
        # nibbles, low nibble first. Each block starts at the index the last
        # one reached, as decoders carry none over.
        state = [block[0], index]
        out += struct.pack('<hBB', block[0], index, 0)
        codes = [encode_sample(s, state) for s in block[1:]]
        out += bytes(codes[i] | (codes[i + 1] << 4) for i in range(0, len(codes), 2))
        index = state[1]
    return bytes(out)


def convert(path):
    with wave.open(path, 'rb') as w:
        channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(frames)
    if channels != 1 or width != 2:
        raise SystemExit(f'{path}: only 16-bit mono PCM is converted (has {channels} channels, {8 * width} bits)')
    samples = list(struct.unpack(f'<{frames}h', raw))
    data = encode_mono(samples)
    per_block = (BLOCK_BYTES - 4) * 2 + 1
    fmt = struct.pack('<HHIIHHHH', 0x11, 1, rate, rate * BLOCK_BYTES // per_block, BLOCK_BYTES, 4, 2, per_block)
    chunks = b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    chunks += b'fact' + struct.pack('<II', 4, frames)
    chunks += b'data' + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 4 + len(chunks)) + b'WAVE' + chunks)


if __name__ == '__main__':
    for name in sys.argv[1:]:
        convert(name)
