// The browsers' screenshots as pixels, and how far two of them differ.
import zlib from 'node:zlib';

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft)
    return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// A PNG of 8-bit RGB or RGBA, not interlaced, as the browsers write them: { width, height, rgba }.
export function decodePng(file) {
  if (!file.subarray(0, 8).equals(kSignature))
    throw new Error('not a PNG');
  let header = null;
  const data = [];
  for (let offset = 8; offset < file.length;) {
    const length = file.readUInt32BE(offset);
    const type = file.toString('latin1', offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    offset += 12 + length;
    if (type === 'IHDR')
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9],
                 interlace: body[12] };
    else if (type === 'IDAT')
      data.push(body);
    else if (type === 'IEND')
      break;
  }
  if (!header || header.depth !== 8 || (header.colour !== 2 && header.colour !== 6) || header.interlace !== 0)
    throw new Error('a PNG other than 8-bit RGB or RGBA, not interlaced: ' + JSON.stringify(header));
  const { width, height } = header;
  const channels = header.colour === 6 ? 4 : 3;
  const stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      const guess = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      line[i] = (line[i] + guess) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const out = (y * width + x) * 4;
      line.copy(rgba, out, x * channels, x * channels + 3);
      rgba[out + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, rgba };
}

// The mean absolute difference per colour channel (of 255) over the whole picture, and over the
// square block (block pixels wide; the right and bottom ones may be narrower) where it is largest.
export function difference(a, b, block = 32) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error('pictures of ' + a.width + 'x' + a.height + ' and ' + b.width + 'x' + b.height);
  const columns = Math.ceil(a.width / block);
  const sums = new Float64Array(columns * Math.ceil(a.height / block) * 3);
  const total = [0, 0, 0];
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      const at = (y * a.width + x) * 4;
      const cell = (Math.floor(y / block) * columns + Math.floor(x / block)) * 3;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(a.rgba[at + c] - b.rgba[at + c]);
        total[c] += d;
        sums[cell + c] += d;
      }
    }
  }
  const pixels = a.width * a.height;
  let worst = { x: 0, y: 0, mean: [0, 0, 0] };
  for (let cell = 0; cell < sums.length / 3; ++cell) {
    const x = (cell % columns) * block;
    const y = Math.floor(cell / columns) * block;
    const area = Math.min(block, a.width - x) * Math.min(block, a.height - y);
    const mean = [0, 1, 2].map((c) => sums[cell * 3 + c] / area);
    if (Math.max(...mean) > Math.max(...worst.mean))
      worst = { x, y, mean };
  }
  return { mean: total.map((sum) => sum / pixels), worst };
}
