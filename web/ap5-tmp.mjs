import * as site from '/work/wt/website/web/tests/site.mjs';
const server = await site.startServer(); const b = await site.launch();
const ctx = await site.phone(b, site.kSizes[1]); const p = await ctx.newPage();
const t0 = Date.now(); let done = false; let peak = 0;
p.on('console', m => { const t = m.text(); if (/^(mode \d+ level|autoplay:)/.test(t)) { console.log(((Date.now()-t0)/1000).toFixed(1), t); if (/^autoplay:/.test(t)) done = true; } });
await p.goto(server.url + '?autoplay=5');
while (!done && Date.now() - t0 < 280000) { await p.waitForTimeout(2000); const s = await site.state(p).catch(()=>null); if (s) peak = Math.max(peak, s.peakHeapBytes, s.heapBytes); }
const s = await site.state(p); console.log('peak', Math.max(peak, s.peakHeapBytes), 'state', s.scene, s.level, s.panel, s.cells.length);
await b.close(); await server.stop();
