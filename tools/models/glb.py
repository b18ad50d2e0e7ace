"""A glTF 2.0 binary writer: one buffer, accessors packed in the order they
are added, JSON written with fixed separators so the bytes never change."""

import json
import struct

FLOAT, UBYTE, USHORT = 5126, 5121, 5123
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
LINEAR = 9729
REPEAT, CLAMP = 10497, 33071
_SIZES = {FLOAT: 4, UBYTE: 1, USHORT: 2}
_FORMATS = {FLOAT: "f", UBYTE: "B", USHORT: "H"}
_COUNTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Glb:
    def __init__(self):
        self.doc = {"asset": {"version": "2.0", "generator": "Paw Quest tools/models"},
                    "scene": 0, "scenes": [{"nodes": []}]}
        self.bin = bytearray()

    def _list(self, key):
        return self.doc.setdefault(key, [])

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        views = self._list("bufferViews")
        views.append(view)
        return len(views) - 1

    def accessor(self, values, kind, component=FLOAT, target=None, normalized=False, bounds=False):
        """values: flat list of numbers, len a multiple of the element size."""
        n = _COUNTS[kind]
        data = struct.pack("<%d%s" % (len(values), _FORMATS[component]), *values)
        acc = {"bufferView": self._view(data, target), "componentType": component,
               "count": len(values) // n, "type": kind}
        if normalized:
            acc["normalized"] = True
        if bounds:
            cols = [values[i::n] for i in range(n)]
            conv = f32 if component == FLOAT else int
            acc["min"] = [conv(min(c)) for c in cols]
            acc["max"] = [conv(max(c)) for c in cols]
        accs = self._list("accessors")
        accs.append(acc)
        return len(accs) - 1

    def texture(self, name, png_bytes, wrap=CLAMP):
        images = self._list("images")
        images.append({"name": name, "bufferView": self._view(png_bytes), "mimeType": "image/png"})
        samplers = self._list("samplers")
        sampler = {"magFilter": LINEAR, "minFilter": LINEAR, "wrapS": wrap, "wrapT": wrap}
        if sampler not in samplers:
            samplers.append(sampler)
        textures = self._list("textures")
        textures.append({"name": name, "sampler": samplers.index(sampler), "source": len(images) - 1})
        return len(textures) - 1

    def material(self, name, texture=None, color=(1.0, 1.0, 1.0, 1.0), roughness=0.9, unlit=False):
        pbr = {"baseColorFactor": list(color), "metallicFactor": 0.0, "roughnessFactor": roughness}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        mats = self._list("materials")
        mat = {"name": name, "pbrMetallicRoughness": pbr}
        if unlit:
            mat["extensions"] = {"KHR_materials_unlit": {}}
            self.doc["extensionsUsed"] = ["KHR_materials_unlit"]
        mats.append(mat)
        return len(mats) - 1

    def mesh(self, name, mesh, material):
        """mesh: a geom.Mesh; skinned when any vertex has joints."""
        attrs = {
            "POSITION": self.accessor([c for p in mesh.pos for c in p], "VEC3", target=ARRAY_BUFFER, bounds=True),
            "NORMAL": self.accessor([c for p in mesh.nrm for c in p], "VEC3", target=ARRAY_BUFFER),
            "TEXCOORD_0": self.accessor([c for p in mesh.uv for c in p], "VEC2", target=ARRAY_BUFFER),
        }
        if mesh.skinned():
            joints, weights = mesh.packed_skin()
            attrs["JOINTS_0"] = self.accessor(joints, "VEC4", UBYTE, ARRAY_BUFFER)
            attrs["WEIGHTS_0"] = self.accessor(weights, "VEC4", UBYTE, ARRAY_BUFFER, normalized=True)
        indices = self.accessor(mesh.idx, "SCALAR", USHORT, ELEMENT_ARRAY_BUFFER)
        meshes = self._list("meshes")
        meshes.append({"name": name, "primitives": [{"attributes": attrs, "indices": indices,
                                                     "material": material}]})
        return len(meshes) - 1

    def node(self, name, mesh=None, skin=None, translation=None, rotation=None, scale=None,
             children=None, root=True):
        node = {"name": name}
        if children:
            node["children"] = children
        if mesh is not None:
            node["mesh"] = mesh
        if skin is not None:
            node["skin"] = skin
        if translation and any(translation):
            node["translation"] = [f32(v) for v in translation]
        if rotation and tuple(rotation) != (0.0, 0.0, 0.0, 1.0):
            node["rotation"] = [f32(v) for v in rotation]
        if scale and tuple(scale) != (1.0, 1.0, 1.0):
            node["scale"] = [f32(v) for v in scale]
        nodes = self._list("nodes")
        nodes.append(node)
        if root:
            self.doc["scenes"][0]["nodes"].append(len(nodes) - 1)
        return len(nodes) - 1

    def skin(self, name, joints, inverse_binds, skeleton):
        ibm = self.accessor([v for m in inverse_binds for v in m], "MAT4")
        skins = self._list("skins")
        skins.append({"name": name, "joints": joints, "inverseBindMatrices": ibm, "skeleton": skeleton})
        return len(skins) - 1

    def animation(self, name, times, channels):
        """channels: (node, "rotation"|"translation", flat values per time)."""
        t = self.accessor(times, "SCALAR", bounds=True)
        samplers, chans = [], []
        for node, path, values in channels:
            kind = "VEC4" if path == "rotation" else "VEC3"
            samplers.append({"input": t, "output": self.accessor(values, kind), "interpolation": "LINEAR"})
            chans.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        anims = self._list("animations")
        anims.append({"name": name, "channels": chans, "samplers": samplers})

    def bytes(self):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.doc, separators=(",", ":"), ensure_ascii=True).encode()
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text
                + struct.pack("<I4s", len(self.bin), b"BIN\x00") + bytes(self.bin))
