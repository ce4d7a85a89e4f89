# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes sox statistics of every sound and of each song rendered once through
# into ${OUT}/sound_report.txt, and spectrograms of a few effects into ${OUT}.
file(MAKE_DIRECTORY ${OUT})
set(report ${OUT}/sound_report.txt)
file(WRITE ${report} "Sound report: length, peak and DC offset of every file\n\n")
file(GLOB files ${SOUND_DIR}/*.wav ${SOUND_DIR}/*.WAV)
foreach(song 1 2)
  execute_process(COMMAND ${RENDER} ${SOUND_DIR}/${song}.xm ${OUT}/song${song}.wav
                  OUTPUT_VARIABLE info RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "song ${song} does not play")
  endif()
  file(APPEND ${report} "${info}")
  list(APPEND files ${OUT}/song${song}.wav)
endforeach()
file(APPEND ${report} "\n")
list(SORT files)
foreach(f ${files})
  execute_process(COMMAND ${SOX} ${f} -n stats ERROR_VARIABLE stats)
  get_filename_component(name ${f} NAME)
  string(REGEX MATCH "Length s +[0-9.]+" len "${stats}")
  string(REGEX MATCH "Pk lev dB +[-0-9.inf]+" peak "${stats}")
  string(REGEX MATCH "DC offset +[-0-9.]+" dc "${stats}")
  string(REGEX MATCH "RMS lev dB +[-0-9.inf]+" rms "${stats}")
  string(REGEX REPLACE " +" " " len "${len}")
  string(REGEX REPLACE " +" " " peak "${peak}")
  string(REGEX REPLACE " +" " " dc "${dc}")
  string(REGEX REPLACE " +" " " rms "${rms}")
  file(APPEND ${report} "${name}: ${len}; ${peak}; ${rms}; ${dc}\n")
endforeach()
foreach(name hero_jump UFO eating money)
  execute_process(COMMAND ${SOX} ${SOUND_DIR}/${name}.wav -n spectrogram -x 600 -y 257 -t ${name}
                          -o ${OUT}/${name}.png)
endforeach()
execute_process(COMMAND ${SOX} ${OUT}/song1.wav -n trim 0 20 spectrogram -x 1000 -y 257 -t "song 1, first 20 s"
                        -o ${OUT}/song1.png)
execute_process(COMMAND ${SOX} ${OUT}/song2.wav -n trim 0 20 spectrogram -x 1000 -y 257 -t "song 2, first 20 s"
                        -o ${OUT}/song2.png)
