-- The state of the company's establishment: a state fund is computed only for its own state's.
SELECT UF FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa
