// Assembles the site: node web/assemble.mjs MODULE_DIR SITE_DIR [--icons DIR]
// MODULE_DIR holds fruitlink.js, .wasm and .data; the icons default to the native build's build/icons, and
// a folder given with --icons must hold them.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kWeb = path.dirname(fileURLToPath(import.meta.url));
const kModuleFiles = ['fruitlink.js', 'fruitlink.wasm', 'fruitlink.data'];
const kPageFiles = ['fruitlink.css', 'loader.js'];
const kIconSizes = [192, 512];

function usage(text) {
  console.error('assemble: ' + text);
  console.error('usage: node web/assemble.mjs MODULE_DIR SITE_DIR [--icons DIR]');
  process.exit(2);
}

function parseArguments(argv) {
  const positional = [];
  let icons = path.join(kWeb, '..', 'build', 'icons');
  let iconsRequired = false;
  for (let k = 0; k < argv.length; ++k) {
    if (argv[k] === '--icons') {
      if (k + 1 >= argv.length)
        usage('--icons needs a folder');
      icons = argv[++k];
      iconsRequired = true;
    } else {
      positional.push(argv[k]);
    }
  }
  if (positional.length !== 2)
    usage('needs the module folder and the site folder');
  return { module: positional[0], site: positional[1], icons, iconsRequired };
}

function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// The build's hash, as the service worker recomputes it: one "hash  name" line per cached file.
export function buildHash(site, files) {
  const listing = files.map((name) => sha256(fs.readFileSync(path.join(site, name))) + '  ' + name + '\n');
  return sha256(Buffer.from(listing.join(''), 'utf8'));
}

function copy(from, site, name) {
  const to = path.join(site, name);
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(from, to);
  return name;
}

function assemble({ module, site, icons, iconsRequired }) {
  for (const name of kModuleFiles) {
    if (!fs.existsSync(path.join(module, name)))
      usage('the module folder ' + module + ' has no ' + name);
  }
  fs.rmSync(site, { recursive: true, force: true });
  fs.mkdirSync(site, { recursive: true });
  const files = [];
  for (const name of kModuleFiles)
    files.push(copy(path.join(module, name), site, name));
  for (const name of kPageFiles)
    files.push(copy(path.join(kWeb, name), site, name));

  const manifest = JSON.parse(fs.readFileSync(path.join(kWeb, 'manifest.webmanifest'), 'utf8'));
  manifest.icons = [];
  for (const size of kIconSizes) {
    const from = path.join(icons, size + 'x' + size, 'fruitlink.png');
    if (!fs.existsSync(from)) {
      // A folder named on the command line must hold the icons: without them no browser offers to install.
      if (iconsRequired) {
        console.error('assemble: no ' + size + ' pixel icon at ' + from);
        process.exit(1);
      }
      console.error('assemble: no ' + size + ' pixel icon at ' + from + '; the manifest lists none of that size');
      continue;
    }
    const name = 'icons/fruitlink-' + size + '.png';
    files.push(copy(from, site, name));
    manifest.icons.push({ src: name, sizes: size + 'x' + size, type: 'image/png', purpose: 'any' });
  }
  fs.writeFileSync(path.join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
  files.push('manifest.webmanifest');

  // The page names the small icon for tabs and home screens; without it, an empty one, so that the
  // browser asks for no favicon.ico.
  let page = fs.readFileSync(path.join(kWeb, 'index.html'), 'utf8');
  if (!files.includes('icons/fruitlink-192.png')) {
    page = page.split('\n').filter((line) => !line.includes('icons/fruitlink-192.png')).join('\n')
               .replace('<link rel="manifest"', '<link rel="icon" href="data:,">\n<link rel="manifest"');
  }
  fs.writeFileSync(path.join(site, 'index.html'), page);
  files.push('index.html');

  files.sort();
  const hash = buildHash(site, files);
  const worker = fs.readFileSync(path.join(kWeb, 'sw.js'), 'utf8')
                     .replace('__FRUITLINK_BUILD__', hash)
                     .replace('__FRUITLINK_FILES__', JSON.stringify(files));
  fs.writeFileSync(path.join(site, 'sw.js'), worker);

  const bytes = files.concat('sw.js').reduce((sum, name) => sum + fs.statSync(path.join(site, name)).size, 0);
  console.log('assemble: ' + site + ': ' + (files.length + 1) + ' files, ' + bytes + ' bytes, build ' +
              hash.slice(0, 16));
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url))
  assemble(parseArguments(process.argv.slice(2)));
