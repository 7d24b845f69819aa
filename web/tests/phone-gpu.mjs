// Makes a page's WebGL name a phone's GPU, as the game's drawing path choice reads it.

// Runs in the page before its own scripts.
function reportGpu(name) {
  const kUnmaskedRenderer = 0x9246;
  for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!type)
      continue;
    const getParameter = type.prototype.getParameter;
    type.prototype.getParameter = function (parameter) {
      return parameter === kUnmaskedRenderer ? name : getParameter.call(this, parameter);
    };
  }
}

export const kPhoneGpu = { fn: reportGpu, arg: 'Adreno (TM) 640' };
