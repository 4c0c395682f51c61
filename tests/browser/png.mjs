// Reads the PNG files Chromium writes for screenshots (8-bit RGB or RGBA, not interlaced)
// into RGBA pixels, and measures regions of them, so the browser test can check what a
// screenshot shows without a decoding library.
import zlib from 'node:zlib';

/// { width, height, data: Uint8Array of RGBA rows, top row first }
export function decodePng(buffer) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  signature.forEach((b, i) => {
    if (buffer[i] !== b) throw new Error('not a PNG file');
  });
  let offset = 8;
  let width = 0, height = 0, bitDepth = 0, colorType = 0, interlace = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      bitDepth = body[8];
      colorType = body[9];
      interlace = body[12];
    } else if (type === 'IDAT') {
      idat.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  if (bitDepth !== 8 || (colorType !== 2 && colorType !== 6) || interlace !== 0)
    throw new Error(
        `unsupported PNG (depth ${bitDepth}, colour type ${colorType}, ` +
        `interlace ${interlace})`);
  const channels = colorType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = new Uint8Array(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up ? up[x] : 0;
      const c = up && x >= channels ? up[x - channels] : 0;
      let value = src[x];
      if (filter === 1)
        value += a;
      else if (filter === 2)
        value += b;
      else if (filter === 3)
        value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) {
        throw new Error(`bad PNG row filter ${filter}`);
      }
      out[x] = value & 255;
    }
  }
  if (channels === 4) return {width, height, data: rows};
  const data = new Uint8Array(width * height * 4);
  for (let i = 0, j = 0; i < rows.length; i += 3, j += 4) {
    data[j] = rows[i];
    data[j + 1] = rows[i + 1];
    data[j + 2] = rows[i + 2];
    data[j + 3] = 255;
  }
  return {width, height, data};
}

/// The part of `rect` ({x, y, width, height} in image pixels, clipped to the image) whose
/// pixels pass `test(r, g, b)`, 0..1.
export function share(image, rect, test) {
  const x0 = Math.max(0, Math.floor(rect.x)), y0 = Math.max(0, Math.floor(rect.y));
  const x1 = Math.min(image.width, Math.ceil(rect.x + rect.width));
  const y1 = Math.min(image.height, Math.ceil(rect.y + rect.height));
  let hits = 0, total = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * image.width + x) * 4;
      total += 1;
      if (test(image.data[i], image.data[i + 1], image.data[i + 2])) hits += 1;
    }
  }
  return total > 0 ? hits / total : 0;
}

/// Mean brightness (0..255) of `rect`.
export function brightness(image, rect) {
  let sum = 0, n = 0;
  share(image, rect, (r, g, b) => {
    sum += 0.299 * r + 0.587 * g + 0.114 * b;
    n += 1;
    return true;
  });
  return n > 0 ? sum / n : 0;
}

/// Mean absolute difference per channel (0..255) of two images of one size over `rect`.
export function difference(a, b, rect) {
  if (a.width !== b.width || a.height !== b.height) return 255;
  let sum = 0, n = 0;
  const x0 = Math.max(0, Math.floor(rect.x)), y0 = Math.max(0, Math.floor(rect.y));
  const x1 = Math.min(a.width, Math.ceil(rect.x + rect.width));
  const y1 = Math.min(a.height, Math.ceil(rect.y + rect.height));
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * a.width + x) * 4;
      for (let c = 0; c < 3; ++c) sum += Math.abs(a.data[i + c] - b.data[i + c]);
      n += 3;
    }
  }
  return n > 0 ? sum / n : 0;
}

/// Number of distinct colours, each channel rounded to 16 levels.
export function colourCount(image) {
  const seen = new Set();
  for (let i = 0; i < image.data.length; i += 4)
    seen.add((image.data[i] >> 4) << 8 | (image.data[i + 1] >> 4) << 4 | image.data[i + 2] >> 4);
  return seen.size;
}
