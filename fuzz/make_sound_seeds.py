#!/usr/bin/env python3
# Writes the seed images of sound_fuzz into fuzz/corpus/sound_fuzz/: small
# RIFF WAVE files, plain and with the chunks and oddities of files from elsewhere.
import os
import struct

def chunk(cid, body):
    return cid + struct.pack('<I', len(body)) + body + (b'\0' if len(body) & 1 else b'')

def wave(channels, rate, bits, samples, tag=1, fmt_extra=b'', between=b'', data_size=None):
    fa = channels * bits // 8
    fmt = struct.pack('<HHIIHH', tag, channels, rate, rate * fa, fa, bits) + fmt_extra
    size = len(samples) if data_size is None else data_size
    body = b'WAVE' + chunk(b'fmt ', fmt) + between + b'data' + struct.pack('<I', size) + samples
    return b'RIFF' + struct.pack('<I', len(body)) + body

ramp16 = b''.join(struct.pack('<h', v) for v in range(-4000, 4000, 500))
ramp8 = bytes(range(100, 160, 4))
seeds = {
    'mono16_22050': wave(1, 22050, 16, ramp16),
    'stereo16_44100': wave(2, 44100, 16, ramp16),
    'mono8_11025': wave(1, 11025, 8, ramp8),
    'stereo8_32000': wave(2, 32000, 8, ramp8),
    'list_and_fact': wave(1, 22050, 16, ramp16, fmt_extra=b'\0\0',
                          between=chunk(b'LIST', b'INFOISFT\x03\0\0\0ab\0') + chunk(b'fact', b'\x10\0\0\0')),
    'extensible': wave(2, 22050, 16, ramp16, tag=0xFFFE, fmt_extra=struct.pack('<H', 22) + b'\0' * 22),
    'data_past_end': wave(1, 11025, 16, ramp16, data_size=100000),
    'odd_chunk': wave(1, 8000, 8, ramp8, between=chunk(b'junk', b'x')),
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'sound_fuzz')
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name + '.wav'), 'wb') as f:
        f.write(data)
