;; Loaded into text2wave after the voice: for every utterance it synthesises, appends to the
;; file named by `timing_file' the utterance's length in samples and, for each of its tokens
;; (a word of the text as written, with the punctuation after it), the times in seconds where
;; its speech starts and ends. It only reads the utterance, so the recording stays the same.
(define (log_token_times utt)
  (let ((out (fopen timing_file "a"))
        (token (utt.relation.first utt 'Token)))
    (format out "utterance %d %d\n"
            (get_param 'num_samples (wave.info (utt.wave utt)) 0)
            (get_param 'sample_rate (wave.info (utt.wave utt)) 0))
    (while token
      (format out "token %s %s\n"
              (item.feat token "daughter1.R:SylStructure.daughter1.daughter1.R:Segment.p.end")
              (item.feat token "daughtern.R:SylStructure.daughtern.daughtern.R:Segment.end"))
      (set! token (item.next token)))
    (fclose out)))
(set! tts_hooks (append tts_hooks (list log_token_times)))
