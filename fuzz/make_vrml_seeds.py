#!/usr/bin/env python3
# Writes the generated seeds of vrml_fuzz into fuzz/corpus/vrml_fuzz/: a file of
# many cheap nodes, then one material named twice and used again many times,
# the shape of input that once made every use cost a walk over every node.
import os

many_uses = ('Shape,' * 3000 + '\nShape { appearance Appearance { material DEF x Material { }\n'
             + 'material USE x\n' * 1200 + 'material DEF x Material { shininess 1 }\nmaterial USE x\n} }\n')
seeds = {'many_uses.wrl': many_uses}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'vrml_fuzz')
os.makedirs(folder, exist_ok=True)
for name, text in seeds.items():
    with open(os.path.join(folder, name), 'w', newline='\n') as f:
        f.write(text)
