// The tones as square waves. Browsers start audio only after a user gesture,
// so the first key typed opens the audio context.
const VOLUME = 0.08;

export class Speaker {
  constructor() {
    this.context = null;
    this.muted = false;
  }

  wake() {
    if (this.context || !window.AudioContext) return;
    this.context = new AudioContext();
  }

  tone(hz, ms) {
    if (this.muted || !this.context || hz <= 0) return;
    const start = this.context.currentTime;
    const oscillator = new OscillatorNode(this.context, { type: 'square', frequency: hz });
    const gain = new GainNode(this.context, { gain: VOLUME });
    oscillator.connect(gain).connect(this.context.destination);
    oscillator.start(start);
    oscillator.stop(start + ms / 1000);
  }
}
