"""A small JSON Schema checker: the keywords batch.schema.json uses, and no more.

type, enum, const, required, properties, additionalProperties, items, minItems, maxItems,
minimum, maximum, minLength, maxLength, pattern, and $ref to "#/..." inside the same schema.
An unknown keyword in a schema is an error, so the schema cannot use more than is checked.
"""

import re

_ANNOTATIONS = {"$schema", "$id", "$defs", "title", "description"}
_TYPES = {
    "object": lambda v: isinstance(v, dict),
    "array": lambda v: isinstance(v, list),
    "string": lambda v: isinstance(v, str),
    "integer": lambda v: isinstance(v, int) and not isinstance(v, bool)
    or isinstance(v, float) and v.is_integer(),
    "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
    "boolean": lambda v: isinstance(v, bool),
    "null": lambda v: v is None,
}


class SchemaError(Exception):
    """The schema itself uses something this checker does not know."""


def _resolve(root, ref):
    if not ref.startswith("#/"):
        raise SchemaError("only local $ref are supported: " + ref)
    node = root
    for part in ref[2:].split("/"):
        node = node[part]
    return node


def errors(value, schema, root=None, path="$"):
    """Every way `value` breaks `schema`, as 'path: what' texts; empty when it is valid."""
    root = schema if root is None else root
    out = []
    for key in schema:
        if key not in _ANNOTATIONS and key not in _CHECKS:
            raise SchemaError("unsupported keyword " + key)
    for key, check in _CHECKS.items():
        if key in schema:
            out.extend(check(value, schema, root, path))
    return out


def _type(v, s, root, path):
    names = s["type"] if isinstance(s["type"], list) else [s["type"]]
    if any(_TYPES[n](v) for n in names):
        return []
    return ["%s: expected %s, got %s" % (path, " or ".join(names), type(v).__name__)]


def _enum(v, s, root, path):
    return [] if v in s["enum"] else ["%s: %r is not one of %r" % (path, v, s["enum"])]


def _const(v, s, root, path):
    return [] if v == s["const"] else ["%s: expected %r" % (path, s["const"])]


def _required(v, s, root, path):
    if not isinstance(v, dict):
        return []
    return ["%s: missing %s" % (path, k) for k in s["required"] if k not in v]


def _properties(v, s, root, path):
    if not isinstance(v, dict):
        return []
    out = []
    for k, sub in s["properties"].items():
        if k in v:
            out.extend(errors(v[k], sub, root, "%s.%s" % (path, k)))
    return out


def _additional(v, s, root, path):
    if not isinstance(v, dict):
        return []
    known = s.get("properties", {})
    extra = s["additionalProperties"]
    out = []
    for k in v:
        if k in known:
            continue
        if extra is False:
            out.append("%s: unexpected field %s" % (path, k))
        elif isinstance(extra, dict):
            out.extend(errors(v[k], extra, root, "%s.%s" % (path, k)))
    return out


def _items(v, s, root, path):
    if not isinstance(v, list):
        return []
    out = []
    for i, item in enumerate(v):
        out.extend(errors(item, s["items"], root, "%s[%d]" % (path, i)))
    return out


def _bound(key, test, what):
    def check(v, s, root, path):
        applies = {
            "len": isinstance(v, str),
            "items": isinstance(v, list),
            "num": _TYPES["number"](v),
        }[what]
        if not applies:
            return []
        measure = len(v) if what != "num" else v
        return [] if test(measure, s[key]) else ["%s: %s %r" % (path, key, s[key])]
    return check


def _pattern(v, s, root, path):
    if not isinstance(v, str) or re.search(s["pattern"], v):
        return []
    return ["%s: does not match %s" % (path, s["pattern"])]


def _ref(v, s, root, path):
    return errors(v, _resolve(root, s["$ref"]), root, path)


_CHECKS = {
    "$ref": _ref,
    "type": _type,
    "enum": _enum,
    "const": _const,
    "required": _required,
    "properties": _properties,
    "additionalProperties": _additional,
    "items": _items,
    "minItems": _bound("minItems", lambda n, b: n >= b, "items"),
    "maxItems": _bound("maxItems", lambda n, b: n <= b, "items"),
    "minLength": _bound("minLength", lambda n, b: n >= b, "len"),
    "maxLength": _bound("maxLength", lambda n, b: n <= b, "len"),
    "minimum": _bound("minimum", lambda n, b: n >= b, "num"),
    "maximum": _bound("maximum", lambda n, b: n <= b, "num"),
    "pattern": _pattern,
}
