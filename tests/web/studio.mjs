// The page's question studio (quizpack's reading code built to WebAssembly) run in node, as the
// page runs it: files in, the five category files and the messages out.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);

export async function loadStudio(siteDir) {
  const script = path.join(siteDir, 'quizpack-studio.js');
  // The module is a script for the page; here it runs as CommonJS, which the repository's
  // package.json (type: module) would not let require() load by its name.
  const mod = { exports: {} };
  new Function('module', 'exports', 'require', '__filename', '__dirname', fs.readFileSync(script, 'utf8'))(
    mod, mod.exports, require, script, siteDir);
  const m = await mod.exports({ wasmBinary: fs.readFileSync(path.join(siteDir, 'quizpack-studio.wasm')) });
  let runs = 0;
  return {
    // files: [{ name, bytes, category }]; gives the studio's result and the files it made.
    run(files) {
      const dir = `/in${++runs}`;
      m.FS.mkdir(dir);
      const list = files.map((f, i) => {
        m.FS.writeFile(`${dir}/${i}`, f.bytes);
        return `${f.category || 0}\t${dir}/${i}\t${f.name}\n`;
      }).join('');
      m.FS.writeFile(`${dir}/list`, list);
      for (const name of m.FS.readdir('/').includes('out') ? m.FS.readdir('/out') : []) {
        if (name !== '.' && name !== '..') m.FS.unlink(`/out/${name}`);
      }
      const status = m.ccall('studioRun', 'number', ['string'], [`${dir}/list`]);
      const result = JSON.parse(m.FS.readFile('/out/result.json', { encoding: 'utf8' }));
      const made = {};
      for (const name of m.FS.readdir('/out')) {
        if (/^cat[1-5]\.(dat|csv)$/.test(name)) made[name] = Buffer.from(m.FS.readFile(`/out/${name}`));
      }
      return { status, result, made };
    },
  };
}
